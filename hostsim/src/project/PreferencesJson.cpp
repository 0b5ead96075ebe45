/*
 * Converts the project's preferences record to and from a JSON object with version, sign and hex
 * fields. Reading checks every field before storing any of them, so a failure leaves the Project
 * unchanged. Writing returns null when the version is 0 and there are no bytes. The two-byte sign
 * travels as a two-character string when both bytes are printable ASCII, and as a number
 * otherwise; SignFromJson accepts either form.
 */
#include "project/PreferencesJson.h"

#include "JsonFields.h"
#include "ProjectJsonElements.h"

namespace hostsim {

namespace {

bool SignFromJson(const picojson::value& v, uint16_t* sign) {
    if (v.is<std::string>()) {
        const std::string& s = v.get<std::string>();
        // The string must be exactly two bytes: the first becomes the high byte, the second the
        // low byte.
        if (s.size() != 2)
            return false;
        *sign = static_cast<uint16_t>((static_cast<unsigned char>(s[0]) << 8) |
                                      static_cast<unsigned char>(s[1]));
        return true;
    }
    if (!v.is<double>() || IsOutOfRange(v))
        return false;
    const double d = v.get<double>();
    // Only whole numbers in range pass: 1.5 changes when cast through int32_t and is rejected.
    if (d < 0 || d > 65535 || d != static_cast<double>(static_cast<int32_t>(d)))
        return false;
    *sign = static_cast<uint16_t>(d);
    return true;
}

picojson::value SignToJson(uint16_t sign) {
    const char a = static_cast<char>(sign >> 8), b = static_cast<char>(sign & 0xFF);
    // char may be signed, so bytes of 0x80 and above fall outside 0x20 to 0x7E and are written as
    // a number.
    if (a >= 0x20 && a < 0x7F && b >= 0x20 && b < 0x7F)
        return picojson::value(std::string{a, b});
    return picojson::value(static_cast<double>(sign));
}

} // namespace

bool ReadPreferencesJson(const picojson::value& v, Project* p, std::string* error) {
    JsonFields f(v, "\"preferences\"");
    if (!f.IsObject()) {
        *error = "\"preferences\" must be an object, not " + JsonKind(v);
        return false;
    }
    int32_t version = 0;
    std::string hex;
    if (!f.OnlyKeys({"version", "sign", "hex"}) || !f.Int32("version", &version) ||
        !f.Text("hex", &hex)) {
        *error = f.Error();
        return false;
    }
    // A missing sign keeps HostPlatformSign.
    uint16_t sign = HostPlatformSign;
    if (const picojson::value* s = f.Get("sign"))
        if (!SignFromJson(*s, &sign)) {
            *error = "\"preferences\" field \"sign\" must be two letters or a whole number "
                     "from 0 to 65535";
            return false;
        }
    std::vector<unsigned char> bytes;
    std::string problem;
    if (!BytesFromHex(hex, &bytes, &problem)) {
        *error = "\"preferences\" field \"hex\" " + problem;
        return false;
    }
    p->preferencesVersion = version;
    p->preferencesSign = sign;
    // Stored only after every field has passed its check.
    p->preferences.assign(bytes.begin(), bytes.end());
    return true;
}

picojson::value WritePreferencesJson(const Project& p) {
    if (p.preferencesVersion == 0 && p.preferences.empty())
        return picojson::value();
    picojson::object o;
    o["version"] = picojson::value(static_cast<double>(p.preferencesVersion));
    o["sign"] = SignToJson(p.preferencesSign);
    o["hex"] = picojson::value(
        BytesToHex(std::vector<unsigned char>(p.preferences.begin(), p.preferences.end())));
    return picojson::value(o);
}

} // namespace hostsim
