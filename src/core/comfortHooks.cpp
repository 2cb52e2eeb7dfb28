// comfortHooks.cpp -- the table of the comforts' hooks, empty until they are started.
#include "core/comfortHooks.h"

ComfortHooks comfortHooks;
