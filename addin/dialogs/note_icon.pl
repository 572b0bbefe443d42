#!/usr/bin/perl
# Draws the note editor's icon, a small yellow note with its lower right
# corner folded over, at the sizes Windows asks for (16 and 24 in title bars,
# 32 and 48 in task switchers), and writes them as one 32-bit .ico file.
use strict;
use warnings;

my $out = shift or die "usage: $0 output.ico\n";
my @sizes = (16, 24, 32, 48);

my @clear = (0, 0, 0, 0);
my @edge = (160, 120, 20, 255);
my @paper = (255, 236, 110, 255);
my @strip = (250, 212, 70, 255);
my @flap = (232, 196, 60, 255);
my @ink = (150, 130, 70, 255);

sub pixel {
  my ($n, $x, $y) = @_;
  my $lo = int($n / 16);
  my $hi = $n - 1 - $lo;
  my $fold = int($n * 5 / 16);
  my $corner = $hi - $fold;
  return @clear if $x < $lo || $x > $hi || $y < $lo || $y > $hi;
  my $diagonal = $x + $y - ($hi + $corner);
  return @clear if $diagonal > 0;
  return @edge if $diagonal == 0 || $x == $lo || $x == $hi || $y == $lo || $y == $hi;
  if ($x >= $corner && $y >= $corner) {
    return @edge if $x == $corner || $y == $corner;
    return @flap;
  }
  return @strip if $y <= $lo + int($n / 8);
  my $thickness = $n >= 24 ? int($n / 24) : 1;
  foreach my $row (int($n * 5 / 16), int($n * 8 / 16), int($n * 11 / 16)) {
    return @ink if $y >= $lo + $row && $y < $lo + $row + $thickness && $x >= $lo + 2 && $x <= $hi - 2;
  }
  return @paper;
}

my @images;
foreach my $n (@sizes) {
  my ($pixels, $mask) = ('', '');
  my $maskBits = int(($n + 31) / 32) * 32;
  # Bitmaps run bottom-up; the AND mask marks the transparent pixels for
  # readers that ignore the alpha channel.
  foreach my $y (reverse 0 .. $n - 1) {
    my $bits = '';
    foreach my $x (0 .. $n - 1) {
      my ($r, $g, $b, $a) = pixel($n, $x, $y);
      $pixels .= pack('C4', $b, $g, $r, $a);
      $bits .= $a ? '0' : '1';
    }
    $mask .= pack('B*', $bits . '0' x ($maskBits - $n));
  }
  my $header = pack('VVVvvVVVVVV', 40, $n, 2 * $n, 1, 32, 0, length($pixels) + length($mask), 0, 0, 0, 0);
  push @images, $header . $pixels . $mask;
}

my $offset = 6 + 16 * @sizes;
my $ico = pack('vvv', 0, 1, scalar @sizes);
foreach my $i (0 .. $#sizes) {
  $ico .= pack('CCCCvvVV', $sizes[$i], $sizes[$i], 0, 0, 1, 32, length($images[$i]), $offset);
  $offset += length($images[$i]);
}
$ico .= join('', @images);

open(my $file, '>:raw', $out) or die "$out: $!\n";
print $file $ico;
close($file) or die "$out: $!\n";
