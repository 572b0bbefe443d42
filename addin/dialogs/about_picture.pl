#!/usr/bin/perl
# Draws the about box's picture, a yellow sticky note held to the page by a
# red pin, 170 x 170 pixels, and writes it as a 24-bit .bmp file. Every
# pixel averages 4 x 4 samples, so that edges come out smooth.
use strict;
use warnings;

my $out = shift or die "usage: $0 output.bmp\n";
my $size = 170;
my $samples = 4;

# The note: a square turned a little anticlockwise. The picture's right edge
# stays white, where the about box's title overlaps the picture.
my ($noteX, $noteY, $half) = (80, 96, 58);
my $angle = -4 * 3.14159265 / 180;
my ($cos, $sin) = (cos($angle), sin($angle));
my $curl = 26;
my ($pinX, $pinY, $pinRadius) = (84, 40, 14);

sub clamp { my ($v) = @_; return $v < 0 ? 0 : $v > 1 ? 1 : $v; }

sub blend {
  my ($base, $over, $alpha) = @_;
  return [map { $base->[$_] * (1 - $alpha) + $over->[$_] * $alpha } 0 .. 2];
}

# Coordinates in the note's own frame: u across, v down, both -1 to 1.
sub note_frame {
  my ($x, $y, $dx, $dy) = @_;
  my ($px, $py) = ($x - $noteX - $dx, $y - $noteY - $dy);
  return (($px * $cos + $py * $sin) / $half, (-$px * $sin + $py * $cos) / $half);
}

# How far outside the note a point lies, in pixels (0 inside), the curled
# corner cut off.
sub note_distance {
  my ($u, $v) = @_;
  my $du = abs($u) > 1 ? (abs($u) - 1) * $half : 0;
  my $dv = abs($v) > 1 ? (abs($v) - 1) * $half : 0;
  my $fold = ($u + $v - (2 - $curl / $half)) * $half / sqrt(2);
  my $box = sqrt($du * $du + $dv * $dv);
  return $fold > $box ? $fold : $box;
}

sub colour {
  my ($x, $y) = @_;
  my $c = [255, 255, 255];

  my ($su, $sv) = note_frame($x, $y, 4, 6);
  my $shadow = note_distance($su, $sv);
  $c = blend($c, [0, 0, 0], 0.22 * clamp(1 - $shadow / 7));

  my ($u, $v) = note_frame($x, $y, 0, 0);
  if (note_distance($u, $v) <= 0) {
    my $t = ($v + 1) / 2;
    $c = [255, 240 - 22 * $t, 120 - 40 * $t];
    $c = [250, 226, 92] if $v < -0.78;
    foreach my $line (-0.35, -0.05, 0.25, 0.55) {
      my $width = abs($v - $line) * $half;
      my $end = $line > 0.5 ? 0.2 : 0.75;
      $c = blend($c, [196, 160, 60], 0.55 * clamp(1.3 - $width)) if $u > -0.72 && $u < $end;
    }
  }
  # The curled corner: the back of the paper, folded over the note.
  my $back = $u + $v - (2 - $curl / $half);
  my ($cu, $cv) = (1 - $curl / $half, 1 - $curl / $half);
  if ($back <= 0 && $u >= $cu && $v >= $cv) {
    my $shade = clamp(-$back * $half / $curl);
    $c = [238 - 30 * $shade, 206 - 30 * $shade, 70 - 20 * $shade];
  }

  my ($hx, $hy) = ($x - $pinX - 7, ($y - $pinY - 9) * 1.5);
  my $pinShadow = sqrt($hx * $hx + $hy * $hy);
  $c = blend($c, [60, 40, 0], 0.35 * clamp((16 - $pinShadow) / 6));

  my ($rx, $ry) = (($x - $pinX + 1) / ($pinRadius + 2), ($y - $pinY - 9) / 5);
  $c = blend($c, [150, 10, 10], clamp((1 - sqrt($rx * $rx + $ry * $ry)) * 6));

  my ($nx, $ny) = (($x - $pinX) / $pinRadius, ($y - $pinY) / $pinRadius);
  my $r2 = $nx * $nx + $ny * $ny;
  if ($r2 < 1.2) {
    my $nz = sqrt(1 - ($r2 < 1 ? $r2 : 1));
    my $light = clamp(-0.45 * $nx - 0.55 * $ny + 0.70 * $nz);
    my $head = [70 + 180 * $light, 8 + 22 * $light, 8 + 22 * $light];
    my $spot = clamp((0.12 - (($nx + 0.38)**2 + ($ny + 0.42)**2)) * 14);
    $head = blend($head, [255, 235, 235], $spot);
    $c = blend($c, $head, clamp((1 - sqrt($r2)) * $pinRadius));
  }
  return $c;
}

my $row = 3 * $size;
my $padding = (4 - $row % 4) % 4;
my $pixels = '';
# Bitmaps run bottom-up, blue first.
foreach my $y (reverse 0 .. $size - 1) {
  foreach my $x (0 .. $size - 1) {
    my @sum = (0, 0, 0);
    foreach my $i (0 .. $samples - 1) {
      foreach my $j (0 .. $samples - 1) {
        my $c = colour($x + ($i + 0.5) / $samples, $y + ($j + 0.5) / $samples);
        $sum[$_] += $c->[$_] foreach 0 .. 2;
      }
    }
    my @rgb = map { int($_ / ($samples * $samples) + 0.5) } @sum;
    $pixels .= pack('C3', $rgb[2], $rgb[1], $rgb[0]);
  }
  $pixels .= "\0" x $padding;
}

my $info = pack('VVVvvVVVVVV', 40, $size, $size, 1, 24, 0, length($pixels), 2835, 2835, 0, 0);
my $file = pack('a2VvvV', 'BM', 14 + length($info) + length($pixels), 0, 0, 14 + length($info));
open(my $fh, '>:raw', $out) or die "$out: $!\n";
print $fh $file . $info . $pixels;
close($fh) or die "$out: $!\n";
