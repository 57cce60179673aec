#include "core/a/z.h"
#include <vector>
