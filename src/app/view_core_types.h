#pragma once
// Types that the core part of the view's class body names.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>


class CAutoPickParams;
class CHeader;
struct CNewRecord;
