/*
 * Turns a gun catalogue document into a checked GunCatalogue and puts a chosen skin on a gun's
 * materials. ParseGunCatalogue checks the top level, then hands each array element to ReadGun,
 * which runs the key table from GunKeys over it and compares the fields that depend on each other.
 * The first failure stops the read, and its message gains a prefix at the levels it passes
 * through: element, key, gun, file. The FieldCodec entry point opens the file that scene data
 * names and feeds it to the same parser. ShowSkin works on the finished entries and writes to the
 * materials they refer to.
 */
#include "state/gun_catalogue.h"

#include <filesystem>
#include <functional>
#include <set>

#include "engine/core/scene_loader.h"
#include "engine/render/material.h"

namespace nf {

namespace {

// One key of a gun: how it is read into the entry, checked once read.
struct GunKey {
  std::string_view name;
  // Returns a message without the key's name; ReadGun puts the name in front.
  std::function<Status(GunCatalogueEntry&, const Json&, LoadContext&)> read;
};

Status NonNegative(int32_t value) {
  return value >= 0 ? Status::Ok() : Status::Error("expected a price of 0 or more, got " + std::to_string(value));
}

// V is deduced from the destination, so the member's own type picks the codec and a table entry
// can't name a mismatched one.
template <class V>
Status ReadAs(V& out, const Json& j, LoadContext& context) {
  return FieldCodec<V>::Read(out, j, context);
}

// The member pointer is captured by value, so the returned reader stays valid after this call and
// works on whichever gun it is given.
GunKey Price(std::string_view name, int32_t GunCatalogueEntry::*member) {
  return {name, [member](GunCatalogueEntry& gun, const Json& j, LoadContext& c) {
            if (Status s = ReadAs(gun.*member, j, c); !s) return s;
            return NonNegative(gun.*member);
          }};
}

GunKey Integer(std::string_view name, int32_t GunCatalogueEntry::*member) {
  return {name, [member](GunCatalogueEntry& gun, const Json& j, LoadContext& c) { return ReadAs(gun.*member, j, c); }};
}

GunKey BarValue(std::string_view name, float GunCatalogueEntry::*member) {
  return {name, [member](GunCatalogueEntry& gun, const Json& j, LoadContext& c) {
            if (Status s = ReadAs(gun.*member, j, c); !s) return s;
            const float value = gun.*member;
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused too.
            if (!(value >= 0 && value <= 1)) return Status::Error("expected a bar fill from 0 to 1, got " + j.dump());
            return Status::Ok();
          }};
}

// Puts no limit on the length, since the callers need different ones: UpgradePrices wants a fixed
// count, texturePrice one per skin.
Status PriceList(std::vector<int32_t>& prices, const Json& j, LoadContext& c) {
  if (Status s = ReadAs(prices, j, c); !s) return s;
  for (size_t i = 0; i < prices.size(); ++i) {
    // The element's index goes in front of the message. For a third gun whose scopePrice is [100,
    // -5, ...], the final text after the file name reads "guns[2].scopePrice: [1]: expected a
    // price of 0 or more, got -5".
    if (Status s = NonNegative(prices[i]); !s) return Status::Error("[" + std::to_string(i) + "]: " + s.message());
  }
  return Status::Ok();
}

GunKey UpgradePrices(std::string_view name, std::vector<int32_t> GunCatalogueEntry::*member) {
  return {name, [member](GunCatalogueEntry& gun, const Json& j, LoadContext& c) {
            if (Status s = PriceList(gun.*member, j, c); !s) return s;
            // Shorter and longer lists are both refused, so a parsed gun can be indexed with any
            // level from 0 to 4.
            if ((gun.*member).size() != static_cast<size_t>(GunCatalogue::kUpgradeLevels)) {
              return Status::Error("expected " + std::to_string(GunCatalogue::kUpgradeLevels) +
                                   " prices (levels 0 to 4), got " + std::to_string((gun.*member).size()));
            }
            return Status::Ok();
          }};
}

// The one list of a gun's keys: ReadGun uses it both to refuse unknown keys and to demand the
// required ones, so a new field needs just one entry here. Table order is also reading order,
// which decides the error reported when several fields are bad. Built on the first call and shared
// afterwards.
const std::vector<GunKey>& GunKeys() {
  static const std::vector<GunKey> keys = {
      {"name",
       [](GunCatalogueEntry& gun, const Json& j, LoadContext& c) {
         if (Status s = ReadAs(gun.name, j, c); !s) return s;
         return gun.name.empty() ? Status::Error("expected a name, got an empty string") : Status::Ok();
       }},
      {"unlocked", [](GunCatalogueEntry& gun, const Json& j, LoadContext& c) { return ReadAs(gun.unlocked, j, c); }},
      Price("price", &GunCatalogueEntry::price),
      Price("priceInDiamond", &GunCatalogueEntry::priceInDiamond),
      Integer("scope", &GunCatalogueEntry::scope),
      Integer("range", &GunCatalogueEntry::range),
      Integer("stability", &GunCatalogueEntry::stability),
      Integer("magzine", &GunCatalogueEntry::magzine),
      Integer("damage", &GunCatalogueEntry::damage),
      BarValue("scopePropertyBarValue", &GunCatalogueEntry::scopePropertyBarValue),
      BarValue("rangePropertyBarValue", &GunCatalogueEntry::rangePropertyBarValue),
      BarValue("stabilityPropertyBarValue", &GunCatalogueEntry::stabilityPropertyBarValue),
      BarValue("magzinePropertyBarValue", &GunCatalogueEntry::magzinePropertyBarValue),
      BarValue("damagePropertyBarValue", &GunCatalogueEntry::damagePropertyBarValue),
      BarValue("objectPropertyBarValue", &GunCatalogueEntry::objectPropertyBarValue),
      UpgradePrices("scopePrice", &GunCatalogueEntry::scopePrice),
      UpgradePrices("rangePrice", &GunCatalogueEntry::rangePrice),
      UpgradePrices("StabilityPrice", &GunCatalogueEntry::StabilityPrice),
      UpgradePrices("magzinePrice", &GunCatalogueEntry::magzinePrice),
      UpgradePrices("damagePrice", &GunCatalogueEntry::damagePrice),
      Price("silencerPrice", &GunCatalogueEntry::silencerPrice),
      {"GunMaterial",
       [](GunCatalogueEntry& gun, const Json& j, LoadContext& c) {
         if (Status s = ReadAs(gun.GunMaterial, j, c); !s) return s;
         for (size_t i = 0; i < gun.GunMaterial.size(); ++i) {
           // Only a shared material (an asset path) reaches the gun's renderers.
           if (gun.GunMaterial[i].path.empty()) {
             return Status::Error("[" + std::to_string(i) + "]: expected a material asset path such as "
                                  "\"materials/warden_pistol_finish.json\"");
           }
         }
         // An empty list passes the loop above untouched, so it has to be caught here.
         return gun.GunMaterial.empty() ? Status::Error("expected at least one material") : Status::Ok();
       }},
      {"GunTexture",
       [](GunCatalogueEntry& gun, const Json& j, LoadContext& c) {
         if (Status s = ReadAs(gun.GunTexture, j, c); !s) return s;
         return gun.GunTexture.empty() ? Status::Error("expected at least one skin (the default)") : Status::Ok();
       }},
      {"texturePrice",
       [](GunCatalogueEntry& gun, const Json& j, LoadContext& c) { return PriceList(gun.texturePrice, j, c); }},
  };
  return keys;
}

// Fills `gun` in place and may leave it partly filled on failure; ParseGunCatalogue then drops the
// whole catalogue.
Status ReadGun(GunCatalogueEntry& gun, const Json& j, LoadContext& context) {
  if (!j.is_object()) return Status::Error("expected a gun object, got " + JsonKind(j));
  // Unknown keys are looked for before missing ones, so a misspelled "scopePrise" is reported by
  // the spelling in the file and not as a missing "scopePrice".
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const GunKey& entry : GunKeys()) known = known || entry.name == key;
    if (!known) return Status::Error("." + key + ": unknown field");
  }
  for (const GunKey& entry : GunKeys()) {
    const std::string key(entry.name);
    // Must come before j[key]: indexing a const JSON object with an absent key is not allowed.
    if (!j.contains(key)) return Status::Error("." + key + ": missing");
    if (Status s = entry.read(gun, j[key], context); !s) return Status::Error("." + key + ": " + s.message());
  }
  // Checked after the table has run because it needs both lists. Three skins with two prices fail
  // here, although each list is valid alone.
  if (gun.texturePrice.size() != gun.GunTexture.size()) {
    return Status::Error(".texturePrice: expected one price per skin (" + std::to_string(gun.GunTexture.size()) +
                         "), got " + std::to_string(gun.texturePrice.size()));
  }
  return Status::Ok();
}

}  // namespace

// With three skins, 0 to 2 pass and -1 and 3 do not; a gun without skins has not even skin 0.
bool HasSkin(const GunCatalogueEntry& gun, int32_t skin) {
  return skin >= 0 && skin < static_cast<int32_t>(gun.GunTexture.size());
}

void ShowSkin(const GunCatalogueEntry& gun, int32_t skin) {
  if (!HasSkin(gun, skin)) skin = 0;
  // Falling back to skin 0 does not prove that it exists: an entry not filled by the parser can
  // have an empty list, and indexing it would be out of bounds.
  if (gun.GunTexture.empty()) return;
  for (const MaterialRef& material : gun.GunMaterial) {
    // An unset reference is skipped, as there is no material behind it to write to.
    if (material) material.material->mainTexture = gun.GunTexture[static_cast<size_t>(skin)].texture;
  }
}

Result<GunCatalogue> ParseGunCatalogue(const Json& document, std::string_view file, LoadContext& context) {
  const std::string where(file);
  auto fail = [&where](const std::string& field, const std::string& message) {
    return Result<GunCatalogue>::Error(where + ": " + field + ": " + message);
  };
  if (!document.is_object()) return Result<GunCatalogue>::Error(where + ": expected an object, got " + JsonKind(document));
  for (const auto& [key, value] : document.items()) {
    if (key != "diamondPrice" && key != "guns") return fail(key, "unknown field");
  }
  GunCatalogue catalogue;
  catalogue.file = where;
  if (!document.contains("diamondPrice")) return fail("diamondPrice", "missing");
  if (Status s = ReadAs(catalogue.diamondPrice, document["diamondPrice"], context); !s) return fail("diamondPrice", s.message());
  if (Status s = NonNegative(catalogue.diamondPrice); !s) return fail("diamondPrice", s.message());
  if (!document.contains("guns")) return fail("guns", "missing");
  const Json& guns = document["guns"];
  if (!guns.is_array()) return fail("guns", "expected an array, got " + JsonKind(guns));
  if (guns.size() < static_cast<size_t>(GunCatalogue::kMinGuns)) {
    return fail("guns", "expected at least " + std::to_string(GunCatalogue::kMinGuns) + " guns, got " +
                            std::to_string(guns.size()));
  }
  // Sized up front so that each gun is read straight into its final place, which keeps array
  // position and gun index the same.
  catalogue.guns.resize(guns.size());
  std::set<std::string, std::less<>> names;
  for (size_t i = 0; i < guns.size(); ++i) {
    const std::string field = "guns[" + std::to_string(i) + "]";
    if (Status s = ReadGun(catalogue.guns[i], guns[i], context); !s) {
      return Result<GunCatalogue>::Error(where + ": " + field + s.message());
    }
    // Runs after ReadGun, which has already read the name and refused an empty one. insert reports
    // false in `second` when the name is already in the set.
    if (!names.insert(catalogue.guns[i].name).second) {
      return fail(field + ".name", "\"" + catalogue.guns[i].name + "\" is the name of an earlier gun; names must be unique");
    }
  }
  return catalogue;
}

Status FieldCodec<GunCatalogue>::Read(GunCatalogue& value, const Json& j, LoadContext& context) {
  // The type test comes first because get_ref throws on a value that is not a string.
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
    return Status::Error("expected the catalogue's asset path such as \"catalogue/guns.json\", got " + JsonKind(j));
  }
  const std::string& file = j.get_ref<const std::string&>();
  Result<Json> document = ReadJsonFile(std::filesystem::path(context.assetDirectory()) / file);
  if (!document) return document.status();
  Result<GunCatalogue> parsed = ParseGunCatalogue(*document, file, context);
  if (!parsed) return parsed.status();
  // Assigned only once the whole document has passed, so a failed read leaves the caller's
  // catalogue as it was.
  value = std::move(*parsed);
  return Status::Ok();
}

}  // namespace nf
