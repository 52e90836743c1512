// Whose the links' state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "links/link_services.h"
#include "links/lumisk_link.h"

void CMarlock95View::DeclareLinksState(CStateRegistry& r) {
  using L = Lifetime;
  // The shared blocks and links of the family programs.
  r.Declare(L::kSession, {"m_SharedBlock", "m_pFamilyData", "m_LumiskLinkHolder", "m_QuintarBlock", "g_LinkServices",
                          "g_pLumiskLink"});
  // The external modules the user registered.
  r.Declare(L::kPreference, {"m_Modules"});
}
