// A fixed block: it keeps its cell and is the floor of whatever falls onto it.
#pragma once
#include "board/filled_obj_base.h"

class StaticBoard : public FilledObjBase {};
