// The records' shared JSON helpers; they live with the API layer so every record folder uses
// the same ones.
#pragma once

#include "app/api/record_json.h"
