#pragma once
// Types that the core part of the view's class body names.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


class CAutoPickParams;
class CHeader;
