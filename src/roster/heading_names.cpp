#include "roster/heading_names.h"

#include <array>

namespace kelvaron::roster {

namespace {

struct Alias {
    const char* heading;  // normalised
    ColumnRole role;
};

// Our own five headings, the template's, and what team services and club
// spreadsheets call the same things.
constexpr std::array kAliases{
    Alias{"name", ColumnRole::Name},
    Alias{"player", ColumnRole::Name},
    Alias{"playername", ColumnRole::Name},
    Alias{"playersname", ColumnRole::Name},
    Alias{"fullname", ColumnRole::Name},
    Alias{"athlete", ColumnRole::Name},
    Alias{"athletename", ColumnRole::Name},
    Alias{"firstname", ColumnRole::FirstName},
    Alias{"givenname", ColumnRole::FirstName},
    Alias{"first", ColumnRole::FirstName},
    Alias{"lastname", ColumnRole::LastName},
    Alias{"surname", ColumnRole::LastName},
    Alias{"familyname", ColumnRole::LastName},
    Alias{"last", ColumnRole::LastName},
    Alias{"birthdate", ColumnRole::Birthdate},
    Alias{"dateofbirth", ColumnRole::Birthdate},
    Alias{"dob", ColumnRole::Birthdate},
    Alias{"birthday", ColumnRole::Birthdate},
    Alias{"born", ColumnRole::Birthdate},
    Alias{"phone", ColumnRole::Phone},
    Alias{"phonenumber", ColumnRole::Phone},
    Alias{"mobile", ColumnRole::Phone},
    Alias{"mobilephone", ColumnRole::Phone},
    Alias{"mobilenumber", ColumnRole::Phone},
    Alias{"cell", ColumnRole::Phone},
    Alias{"cellphone", ColumnRole::Phone},
    Alias{"telephone", ColumnRole::Phone},
    Alias{"tel", ColumnRole::Phone},
    Alias{"email", ColumnRole::Email},
    Alias{"emailaddress", ColumnRole::Email},
    Alias{"mail", ColumnRole::Email},
    Alias{"parent", ColumnRole::Parent},
    Alias{"parentname", ColumnRole::Parent},
    Alias{"parentsname", ColumnRole::Parent},
    Alias{"guardian", ColumnRole::Parent},
    Alias{"guardianname", ColumnRole::Parent},
    Alias{"parentguardian", ColumnRole::Parent},
    Alias{"parentorguardian", ColumnRole::Parent},
    Alias{"parentsguardians", ColumnRole::Parent},
    Alias{"parents", ColumnRole::Parent},
};

}  // namespace

QString normalisedHeading(const QString& heading) {
    QString out;
    out.reserve(heading.size());
    for (const QChar ch : heading)
        if (ch.isLetterOrNumber()) out += ch.toLower();
    return out;
}

std::optional<ColumnRole> roleOfHeading(const QString& heading) {
    // No heading is anywhere near this long; a huge field is not looked at.
    if (heading.size() > 256) return std::nullopt;
    const QString key = normalisedHeading(heading);
    for (const Alias& alias : kAliases)
        if (key == QLatin1String(alias.heading)) return alias.role;
    return std::nullopt;
}

int fieldOfRole(ColumnRole role) {
    switch (role) {
        case ColumnRole::Name:
        case ColumnRole::FirstName:
        case ColumnRole::LastName:
            return 0;
        case ColumnRole::Birthdate:
            return 1;
        case ColumnRole::Phone:
            return 2;
        case ColumnRole::Email:
            return 3;
        case ColumnRole::Parent:
            return 4;
    }
    return 0;
}

}  // namespace kelvaron::roster
