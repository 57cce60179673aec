#include "io/c/w.h"
