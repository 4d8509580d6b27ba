#include "state/app_state.h"

AppState gApp;
