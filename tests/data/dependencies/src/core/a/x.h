#include "core/b/y.h"
