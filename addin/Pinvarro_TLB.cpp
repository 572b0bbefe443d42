// Defines the identifiers that the generated header declares.
#include <initguid.h>

#include "addin/Pinvarro_TLB.h"
