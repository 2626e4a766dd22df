#include "framework/UIFormLogic.h"
