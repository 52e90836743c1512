#pragma once
// Types that the links part of the view's class body names.
#include <cstdint>
#include <memory>
#include <string>

#include "links/family_data.h"
#include "links/lumisk_link.h"
#include "links/shared_block.h"
#include "platform/message_bus.h"

class CQuintarData;
