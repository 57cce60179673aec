#include "core/a/z.h"
