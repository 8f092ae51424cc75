#include "viewer/browse/imagetextgrid.h"
