#include "viewer/browse/tformimagetext.h"
