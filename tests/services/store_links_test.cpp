// The links the game opens, built from the configuration: the store's details and
// developer pages with their query values percent-encoded, the privacy policy as
// configured, and a message naming the field when the configuration cannot make one.
#include <gtest/gtest.h>

#include "services/store_links.h"

namespace nf::testing {
namespace {

Json Config() {
  return Json{{"storeHost", "play.google.com"},
              {"publisherName", "Night & Fort Games"},
              {"privacyPolicyUrl", "https://nightfort.example/privacy.html"}};
}

TEST(StoreLinks, TheStorePagesCarryTheirQueryValuesPercentEncoded) {
  EXPECT_EQ(*StoreDetailsLink(Config(), "com.nightfort.horror.shooter"),
            "https://play.google.com/store/apps/details?id=com.nightfort.horror.shooter");
  EXPECT_EQ(*StoreDetailsLink(Config(), "a b"), "https://play.google.com/store/apps/details?id=a%20b");
  EXPECT_EQ(*StoreDeveloperLink(Config()), "https://play.google.com/store/apps/developer?id=Night%20%26%20Fort%20Games");
  EXPECT_EQ(*PrivacyPolicyLink(Config()), "https://nightfort.example/privacy.html");
}

TEST(StoreLinks, AConfigurationThatCannotMakeALinkNamesTheField) {
  struct Case {
    const char* field;
    Json value;  // null: the field is removed
  };
  for (const Case& c : {Case{"storeHost", nullptr}, Case{"storeHost", ""}, Case{"publisherName", 7},
                        Case{"privacyPolicyUrl", nullptr}, Case{"privacyPolicyUrl", "file:///etc/passwd"},
                        Case{"privacyPolicyUrl", "javascript:alert(1)"}}) {
    Json config = Config();
    if (c.value.is_null()) {
      config.erase(c.field);
    } else {
      config[c.field] = c.value;
    }
    const std::string field = c.field;
    Result<std::string> link = field == "privacyPolicyUrl" ? PrivacyPolicyLink(config)
                             : field == "publisherName"    ? StoreDeveloperLink(config)
                                                           : StoreDetailsLink(config, "id");
    ASSERT_FALSE(link) << c.field << " " << c.value;
    EXPECT_NE(link.message().find("\"" + field + "\""), std::string::npos) << link.message();
  }
}

}  // namespace
}  // namespace nf::testing
