#include "app/ui/window_controls.h"
