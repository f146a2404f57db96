#include "preview/viewport.h"
