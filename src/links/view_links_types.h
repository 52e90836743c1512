#pragma once
// Types that the links part of the view's class body names. The objects the
// view owns are held by pointer; their classes are declared here only.
#include <cstdint>
#include <memory>
#include <string>

class CFamilyData;
class CLumiskLinkHolder;
class CQuintarData;
class CSharedBlock;
namespace platform {
struct BusMessage;
}
