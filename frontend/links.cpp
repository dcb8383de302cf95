/*
 * Each public function has a link built from the configuration and passes the result to one
 * helper, which either logs the error message or hands the URL to the application, never both.
 */
#include "frontend/links.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "services/store_links.h"

namespace nf {

namespace {

void Open(World& world, const Result<std::string>& link) {
  if (!link) {
    world.log().Error(link.message());
    return;
  }
  world.application().OpenURL(*link);
}

}  // namespace

void OpenStorePage(World& world) { Open(world, StoreDetailsLink(world.config(), world.application().identifier)); }

void OpenPublisherPage(World& world) { Open(world, StoreDeveloperLink(world.config())); }

void OpenPrivacyPolicy(World& world) { Open(world, PrivacyPolicyLink(world.config())); }

}  // namespace nf
