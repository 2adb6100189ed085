// Placeholder until the test support is built.
#include "zu_test.h"
