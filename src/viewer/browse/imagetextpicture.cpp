#include "viewer/browse/imagetextpicture.h"
