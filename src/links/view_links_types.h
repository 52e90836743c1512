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

inline constexpr int kMaxModules = 6;

// The settings of the registered modules: their count and each slot's name
// ("Module0".."Module5"), in section "General".
inline constexpr const char* kModulesSection = "General";
inline constexpr const char* kModuleCountSetting = "NModule";
std::string ModuleNameSetting(int slot);

// The registered modules (count 0..6, slots 0..5), kept in those settings
// (links/external_modules.cpp).
struct CRegisteredModules {
  int nModule = 0;
  std::string csModule[kMaxModules];
  void Load();
  void Save() const;
};
