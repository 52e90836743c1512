#include "picking/pick_data_set.h"

CPickDataSet g_PickDataSet;
