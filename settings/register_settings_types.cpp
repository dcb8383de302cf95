/*
 * Tells the type registry which fields and methods of the three settings components can be reached
 * by name. The quoted names are what scenes and prefabs refer to, so renaming a C++ member should
 * leave its string alone.
 */
#include "settings/register_settings_types.h"

#include "engine/core/type_registry.h"
#include "settings/settings_opener.h"
#include "settings/settings_screen.h"
#include "settings/subtitles.h"

namespace nf {

void RegisterSettingsTypes(TypeRegistry& types) {
  types.Register<SettingsScreen>("SettingsScreen", [](TypeBuilder<SettingsScreen>& t) {
    // Only what is listed here is exposed; the key capture state stays internal to the screen.
    t.Field("rows", &SettingsScreen::rows)
        .Field("warning", &SettingsScreen::warning)
        .Field("selected", &SettingsScreen::selected)
        .Method("Decrease", &SettingsScreen::Decrease)
        .Method("Increase", &SettingsScreen::Increase)
        .Method("Activate", &SettingsScreen::Activate)
        .Method("Back", &SettingsScreen::Back);
  });
  types.Register<SettingsOpener>("SettingsOpener", [](TypeBuilder<SettingsOpener>& t) {
    t.Field("screen", &SettingsOpener::screen).Method("OpenSettings", &SettingsOpener::OpenSettings);
  });
  types.Register<Subtitles>("Subtitles", [](TypeBuilder<Subtitles>& t) { t.Field("holdSeconds", &Subtitles::holdSeconds); });
}

}  // namespace nf
