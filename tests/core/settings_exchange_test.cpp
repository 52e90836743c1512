// A settings record run to write and then to read gives back every value;
// a stored value outside a key's range is brought to the nearer end and a
// stored float that is not a number leaves a ranged variable as it was, as
// the settings section's own reads do.
#include "core/settings_exchange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/temp_home.h"

namespace settings_exchange_test {

struct Record {
  int count = 0;
  int bounded = 0;
  float scale = 0.0f;
  float limited = 0.0f;
  std::string name;
  std::uint8_t code = 0;
  bool operator==(const Record&) const = default;
};

void Exchange(Record& r, CSettingsExchange& x) {
  x.Int("Count", r.count);
  x.Int("Bounded", r.bounded, -10, 10);
  x.Float("Scale", r.scale);
  x.Float("Limited", r.limited, 0.5f, 2.0f);
  x.String("Name", r.name);
  x.Byte("Code", r.code, 0, 7);
}

Record Read(Record defaults) {
  CSettingsSection section("ExchangeTest");
  CSettingsExchange read(section, CSettingsExchange::Direction::Read);
  Exchange(defaults, read);
  return defaults;
}

}  // namespace settings_exchange_test

using namespace settings_exchange_test;

TEST(SettingsExchange, WrittenRecordReadsBackAndStoredValuesOutOfRangeAreBroughtIn) {
  testsupport::TempHome home;
  const Record defaults{7, 3, 1.5f, 1.0f, "default", 5};
  // Nothing stored: every variable keeps its default.
  EXPECT_EQ(Read(defaults), defaults);
  const Record written[] = {
      {-42, -10, -3.25f, 0.5f, "line 1", 0}, {123456, 10, 1.0e6f, 2.0f, "", 7}, {0, 0, 0.0f, 1.25f, "x", 3}};
  for (Record r : written) {
    {
      CSettingsSection section("ExchangeTest");
      CSettingsExchange write(section, CSettingsExchange::Direction::Write);
      Exchange(r, write);
    }
    EXPECT_EQ(Read(defaults), r) << r.count;
  }
  // Values another program or a hand edit put out of range.
  struct Case {
    int bounded;
    float limited;
    int code;
    int bringsBounded;
    float bringsLimited;
    int bringsCode;
  };
  for (const Case& c : {Case{11, 2.5f, 8, 10, 2.0f, 7}, Case{-2147483647, 0.0f, -1, -10, 0.5f, 0},
                       Case{2147483647, 1.0e30f, 300, 10, 2.0f, 7}}) {
    {
      CSettingsSection section("ExchangeTest");
      section.PutInt("Bounded", c.bounded);
      section.PutFloat("Limited", c.limited);
      section.PutInt("Code", c.code);
    }
    const Record got = Read(defaults);
    EXPECT_EQ(got.bounded, c.bringsBounded) << c.bounded;
    EXPECT_EQ(got.limited, c.bringsLimited) << c.limited;
    EXPECT_EQ(got.code, c.bringsCode) << c.code;
  }
  {
    CSettingsSection section("ExchangeTest");
    section.PutString("Limited", "nan");
  }
  EXPECT_EQ(Read(defaults).limited, defaults.limited);
}

// A float written to the settings reads back as the same value after a
// restart, also one that six decimals would lose (an amplitude constant of
// 2.5e-07, a sampling of 0.0078125 ms), and a family value likewise; what
// six decimals hold exactly keeps its "%f" text.
TEST(SettingsExchange, FloatsReadBackAsTheSameValue) {
  testsupport::TempHome home;
  struct Case {
    float value;
    const char* text;  // the text stored, where it must stay "%f"
  };
  for (const Case& c : {Case{2.5e-07f, nullptr}, Case{0.0078125f, nullptr}, Case{1.0f / 3.0f, nullptr},
                        Case{-123456.789f, nullptr}, Case{0.5f, "0.500000"}, Case{-3.25f, "-3.250000"}}) {
    {
      CSettingsSection section("ExchangeTest");
      section.PutFloat("Scale", c.value);
      SetFamilyFloat("ExchangeTestFamily", c.value);
    }
    CSettingsSection section("ExchangeTest");
    float read = 0.0f, family = 0.0f;
    section.GetFloat("Scale", read);
    ASSERT_TRUE(GetFamilyFloat("ExchangeTestFamily", family));
    EXPECT_EQ(read, c.value) << c.value;
    EXPECT_EQ(family, c.value) << c.value;
    if (c.text) {
      std::string text;
      section.GetString("Scale", text);
      EXPECT_EQ(text, c.text);
    }
  }
}
