// The front end's links, opened in the browser or store app (headless runs log them): the
// app's store page, the publisher's page and the privacy policy, built from the
// configuration. A link the configuration cannot make is an error line naming the field.
#pragma once

namespace nf {

class World;

void OpenStorePage(World& world);
void OpenPublisherPage(World& world);
void OpenPrivacyPolicy(World& world);

}  // namespace nf
