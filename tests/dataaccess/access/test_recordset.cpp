#include "dcutest.h"
