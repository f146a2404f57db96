/*
 * Maps a column heading to the ColumnRole it names, and a role to one of five player fields. A
 * heading is first normalised (accents and punctuation dropped, lower case, ß spelled out) and
 * looked up whole in kAliases. Failing that, it is read as a contact heading: an owner word such
 * as a parent, mother or emergency contact in front of or behind a field word, with an optional
 * joining word, and with digits ignored. Choices passed in for a normalised heading win over both
 * lookups. fieldOfRole folds each role, the contact ones included, into the field it fills.
 */
#include "roster/heading_names.h"

#include <array>
#include <string_view>

namespace kelvaron::roster {

namespace {

// One exact spelling, compared whole with the output of normalisedHeading, so "Date of Birth" and
// "date-of-birth" both look up "dateofbirth"; a heading that merely contains an alias does not
// match it.
struct Alias {
    const char* heading;  // normalised
    ColumnRole role;
};

// Our own five headings, the template's, and what team services and club
// spreadsheets call the same things, in the clubs' languages. A lone
// "Nom", "Nombre" or "Nome" is the whole name and, beside a first-name
// column, the last name: read as one part, it is the name when alone.
constexpr std::array kAliases{
    // English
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
    Alias{"playerfirstname", ColumnRole::FirstName},
    Alias{"lastname", ColumnRole::LastName},
    Alias{"surname", ColumnRole::LastName},
    Alias{"familyname", ColumnRole::LastName},
    Alias{"last", ColumnRole::LastName},
    Alias{"playerlastname", ColumnRole::LastName},
    Alias{"birthdate", ColumnRole::Birthdate},
    Alias{"dateofbirth", ColumnRole::Birthdate},
    Alias{"dob", ColumnRole::Birthdate},
    Alias{"birthday", ColumnRole::Birthdate},
    Alias{"born", ColumnRole::Birthdate},
    Alias{"playerbirthdate", ColumnRole::Birthdate},
    Alias{"playerdateofbirth", ColumnRole::Birthdate},
    Alias{"playerdob", ColumnRole::Birthdate},
    Alias{"phone", ColumnRole::Phone},
    Alias{"phonenumber", ColumnRole::Phone},
    Alias{"mobile", ColumnRole::Phone},
    Alias{"mobilephone", ColumnRole::Phone},
    Alias{"mobilenumber", ColumnRole::Phone},
    Alias{"cell", ColumnRole::Phone},
    Alias{"cellphone", ColumnRole::Phone},
    Alias{"telephone", ColumnRole::Phone},
    Alias{"tel", ColumnRole::Phone},
    Alias{"playerphone", ColumnRole::Phone},
    Alias{"email", ColumnRole::Email},
    Alias{"emailaddress", ColumnRole::Email},
    Alias{"mail", ColumnRole::Email},
    Alias{"playeremail", ColumnRole::Email},
    Alias{"parent", ColumnRole::Parent},
    Alias{"parentname", ColumnRole::Parent},
    Alias{"parentsname", ColumnRole::Parent},
    Alias{"guardian", ColumnRole::Parent},
    Alias{"guardianname", ColumnRole::Parent},
    Alias{"parentguardian", ColumnRole::Parent},
    Alias{"parentorguardian", ColumnRole::Parent},
    Alias{"parentsguardians", ColumnRole::Parent},
    Alias{"parents", ColumnRole::Parent},
    // German
    Alias{"spieler", ColumnRole::Name},
    Alias{"spielername", ColumnRole::Name},
    Alias{"spielerin", ColumnRole::Name},
    Alias{"vollstandigername", ColumnRole::Name},
    Alias{"vorname", ColumnRole::FirstName},
    Alias{"nachname", ColumnRole::LastName},
    Alias{"familienname", ColumnRole::LastName},
    Alias{"zuname", ColumnRole::LastName},
    Alias{"geburtsdatum", ColumnRole::Birthdate},
    Alias{"gebdatum", ColumnRole::Birthdate},
    Alias{"geboren", ColumnRole::Birthdate},
    Alias{"geburtstag", ColumnRole::Birthdate},
    Alias{"telefon", ColumnRole::Phone},
    Alias{"telefonnummer", ColumnRole::Phone},
    Alias{"handy", ColumnRole::Phone},
    Alias{"mobil", ColumnRole::Phone},
    Alias{"mobilnummer", ColumnRole::Phone},
    Alias{"emailadresse", ColumnRole::Email},
    Alias{"eltern", ColumnRole::Parent},
    Alias{"elternteil", ColumnRole::Parent},
    Alias{"erziehungsberechtigte", ColumnRole::Parent},
    Alias{"erziehungsberechtigter", ColumnRole::Parent},
    // French
    Alias{"nom", ColumnRole::LastName},
    Alias{"nomcomplet", ColumnRole::Name},
    Alias{"joueur", ColumnRole::Name},
    Alias{"joueuse", ColumnRole::Name},
    Alias{"prenom", ColumnRole::FirstName},
    Alias{"nomdefamille", ColumnRole::LastName},
    Alias{"datedenaissance", ColumnRole::Birthdate},
    Alias{"naissance", ColumnRole::Birthdate},
    Alias{"nele", ColumnRole::Birthdate},
    Alias{"neele", ColumnRole::Birthdate},
    Alias{"portable", ColumnRole::Phone},
    Alias{"numerodetelephone", ColumnRole::Phone},
    Alias{"courriel", ColumnRole::Email},
    Alias{"adresseemail", ColumnRole::Email},
    Alias{"adressemail", ColumnRole::Email},
    Alias{"mel", ColumnRole::Email},
    Alias{"responsable", ColumnRole::Parent},
    Alias{"responsablelegal", ColumnRole::Parent},
    Alias{"tuteur", ColumnRole::Parent},
    // Spanish
    Alias{"nombre", ColumnRole::FirstName},
    Alias{"nombres", ColumnRole::FirstName},
    Alias{"nombrecompleto", ColumnRole::Name},
    Alias{"jugador", ColumnRole::Name},
    Alias{"jugadora", ColumnRole::Name},
    Alias{"apellido", ColumnRole::LastName},
    Alias{"apellidos", ColumnRole::LastName},
    Alias{"fechadenacimiento", ColumnRole::Birthdate},
    Alias{"nacimiento", ColumnRole::Birthdate},
    Alias{"telefono", ColumnRole::Phone},
    Alias{"movil", ColumnRole::Phone},
    Alias{"celular", ColumnRole::Phone},
    Alias{"correo", ColumnRole::Email},
    Alias{"correoelectronico", ColumnRole::Email},
    Alias{"padres", ColumnRole::Parent},
    Alias{"tutor", ColumnRole::Parent},
    Alias{"tutorlegal", ColumnRole::Parent},
    Alias{"padreotutor", ColumnRole::Parent},
    // Italian
    Alias{"nome", ColumnRole::FirstName},
    Alias{"nomecompleto", ColumnRole::Name},
    Alias{"giocatore", ColumnRole::Name},
    Alias{"giocatrice", ColumnRole::Name},
    Alias{"cognome", ColumnRole::LastName},
    Alias{"datadinascita", ColumnRole::Birthdate},
    Alias{"nascita", ColumnRole::Birthdate},
    Alias{"cellulare", ColumnRole::Phone},
    Alias{"genitore", ColumnRole::Parent},
    Alias{"genitori", ColumnRole::Parent},
    Alias{"tutore", ColumnRole::Parent},
    // Dutch
    Alias{"naam", ColumnRole::Name},
    Alias{"speler", ColumnRole::Name},
    Alias{"spelersnaam", ColumnRole::Name},
    Alias{"volledigenaam", ColumnRole::Name},
    Alias{"voornaam", ColumnRole::FirstName},
    Alias{"achternaam", ColumnRole::LastName},
    Alias{"geboortedatum", ColumnRole::Birthdate},
    Alias{"telefoon", ColumnRole::Phone},
    Alias{"telefoonnummer", ColumnRole::Phone},
    Alias{"mobiel", ColumnRole::Phone},
    Alias{"gsm", ColumnRole::Phone},
    Alias{"emailadres", ColumnRole::Email},
    Alias{"ouder", ColumnRole::Parent},
    Alias{"ouders", ColumnRole::Parent},
    Alias{"voogd", ColumnRole::Parent},
    Alias{"ouderverzorger", ColumnRole::Parent},
    // Portuguese
    Alias{"jogador", ColumnRole::Name},
    Alias{"jogadora", ColumnRole::Name},
    Alias{"atleta", ColumnRole::Name},
    Alias{"sobrenome", ColumnRole::LastName},
    Alias{"datadenascimento", ColumnRole::Birthdate},
    Alias{"nascimento", ColumnRole::Birthdate},
    Alias{"telefone", ColumnRole::Phone},
    Alias{"telemovel", ColumnRole::Phone},
    Alias{"responsavel", ColumnRole::Parent},
    Alias{"encarregadodeeducacao", ColumnRole::Parent},
};

// Who a contact column belongs to: "Parent Email", "Mother's Phone",
// "Emergency Contact", "Telefon der Eltern", "Courriel du parent".
constexpr std::string_view kContactWords[] = {
    "parentguardian",
    "parentorguardian",
    "parents",
    "parent",
    "guardians",
    "guardian",
    "mothers",
    "mother",
    "fathers",
    "father",
    "moms",
    "mom",
    "mums",
    "mum",
    "dads",
    "dad",
    "emergencycontact",
    "emergency",
    "eltern",
    "elternteil",
    "mutter",
    "vater",
    "notfallkontakt",
    "responsable",
    "mere",
    "pere",
    "tuteur",
    "padres",
    "padre",
    "madre",
    "tutor",
    "genitore",
    "genitori",
    "ouders",
    "ouder",
    "moeder",
    "vader",
    "mae",
    "pai",
    "responsavel",
    "contactodeemergencia",
};

// Words joining a field and its owner: "Telefon der Eltern", "Email du parent".
constexpr std::string_view kJoiners[] = {"",     "der", "des", "du",    "de",  "del",
                                         "dela", "dei", "di",  "della", "van", "vande",
                                         "da",   "do",  "dos", "das",   "of",  "ofthe"};

// The contact field named by what is left of a heading once its owner is
// taken off: "" or "name" for the contact's name, "email", "phone", ...
std::optional<ColumnRole> contactField(const QString& rest) {
    // Nothing left after the owner means the owner word alone ("Mom", "Emergency Contact"). That
    // names the contact, and the contact's name fills the Parent role.
    if (rest.isEmpty()) return ColumnRole::Parent;
    // Only a whole match counts. With owner "parent", "parentemailaddress" leaves "emailaddress",
    // which is listed, while "parentemailaddr" leaves "emailaddr", which is not, so it gets no
    // role from this owner.
    static const std::pair<const char*, ColumnRole> fields[] = {
        {"name", ColumnRole::Parent},
        {"fullname", ColumnRole::Parent},
        {"nom", ColumnRole::Parent},
        {"nombre", ColumnRole::Parent},
        {"nome", ColumnRole::Parent},
        {"naam", ColumnRole::Parent},
        {"contact", ColumnRole::Parent},
        {"contactname", ColumnRole::Parent},
        {"firstname", ColumnRole::ContactFirstName},
        {"vorname", ColumnRole::ContactFirstName},
        {"prenom", ColumnRole::ContactFirstName},
        {"voornaam", ColumnRole::ContactFirstName},
        {"lastname", ColumnRole::ContactLastName},
        {"surname", ColumnRole::ContactLastName},
        {"nachname", ColumnRole::ContactLastName},
        {"achternaam", ColumnRole::ContactLastName},
        {"apellidos", ColumnRole::ContactLastName},
        {"cognome", ColumnRole::ContactLastName},
        {"sobrenome", ColumnRole::ContactLastName},
        {"email", ColumnRole::ContactEmail},
        {"emailaddress", ColumnRole::ContactEmail},
        {"mail", ColumnRole::ContactEmail},
        {"contactemail", ColumnRole::ContactEmail},
        {"courriel", ColumnRole::ContactEmail},
        {"correo", ColumnRole::ContactEmail},
        {"correoelectronico", ColumnRole::ContactEmail},
        {"emailadresse", ColumnRole::ContactEmail},
        {"emailadres", ColumnRole::ContactEmail},
        {"phone", ColumnRole::ContactPhone},
        {"phonenumber", ColumnRole::ContactPhone},
        {"contactphone", ColumnRole::ContactPhone},
        {"cell", ColumnRole::ContactPhone},
        {"cellphone", ColumnRole::ContactPhone},
        {"mobile", ColumnRole::ContactPhone},
        {"mobilephone", ColumnRole::ContactPhone},
        {"telephone", ColumnRole::ContactPhone},
        {"tel", ColumnRole::ContactPhone},
        {"homephone", ColumnRole::ContactPhone},
        {"telefon", ColumnRole::ContactPhone},
        {"handy", ColumnRole::ContactPhone},
        {"mobil", ColumnRole::ContactPhone},
        {"portable", ColumnRole::ContactPhone},
        {"telefono", ColumnRole::ContactPhone},
        {"movil", ColumnRole::ContactPhone},
        {"celular", ColumnRole::ContactPhone},
        {"cellulare", ColumnRole::ContactPhone},
        {"telefoon", ColumnRole::ContactPhone},
        {"mobiel", ColumnRole::ContactPhone},
        {"telefone", ColumnRole::ContactPhone},
        {"telemovel", ColumnRole::ContactPhone},
    };
    for (const auto& [word, role] : fields)
        if (rest == QLatin1String(word)) return role;
    return std::nullopt;
}

// Digits that number a contact ("Parent 1 Email", "Guardian2Phone") say
// nothing about the field.
QString withoutDigits(QString text) {
    // Digits anywhere are removed: "Parent 1 Email", normalised to "parent1email", becomes
    // "parentemail".
    text.removeIf([](QChar ch) { return ch.isDigit(); });
    return text;
}

// Tries each owner word of kContactWords in list order, first as a prefix of the heading and then
// as a suffix; the first word that yields a role decides, and a heading that none explains has no
// role.
std::optional<ColumnRole> contactRole(const QString& key) {
    const QString plain = withoutDigits(key);
    auto tryWord = [&](std::string_view word) -> std::optional<ColumnRole> {
        const QLatin1String owner(word.data(), static_cast<qsizetype>(word.size()));
        // The owner first: "Parent Email", "Mother's Cell", "Emergency Contact Phone".
        if (plain.startsWith(owner)) {
            QString rest = plain.mid(owner.size());
            // A plural "s" left attached to the owner is taken off when what follows it is a
            // field. So "Emergency Contacts Phone" with owner "emergencycontact" leaves "sphone"
            // and then "phone". An owner that already ends in "s" has no second one taken.
            if (rest.startsWith(QLatin1String("s")) && !owner.endsWith(QLatin1Char('s')) &&
                contactField(rest.mid(1)))
                rest = rest.mid(1);
            if (const auto role = contactField(rest)) return role;
        }
        // The field first: "Telefon der Eltern", "Email Parent".
        if (plain.endsWith(owner))
            for (std::string_view joiner : kJoiners) {
                // Tried with each joiner, the empty one first. "Telefon der Eltern" becomes
                // "telefondereltern"; owner "eltern" leaves "telefonder", which no empty joiner
                // explains, but "der" leaves "telefon", which gives ContactPhone.
                const QString front = plain.chopped(owner.size());
                const QLatin1String join(joiner.data(), static_cast<qsizetype>(joiner.size()));
                if (!front.endsWith(join)) continue;
                const QString field = front.chopped(join.size());
                // A front that is only a joiner, as in "du parent", names no field and is passed
                // over rather than read as the contact's name.
                if (field.isEmpty()) continue;
                if (const auto role = contactField(field)) return role;
            }
        return std::nullopt;
    };
    // The first owner word that gives a role decides; a later word is not tried.
    for (std::string_view word : kContactWords)
        if (const auto role = tryWord(word)) return role;
    return std::nullopt;
}

}  // namespace

// Examples: "Prénom" becomes "prenom", "E-Mail" becomes "email" and "Né(e) le" becomes "neele".
// The KD form also turns compatibility forms such as full-width letters into plain ones.
QString normalisedHeading(const QString& heading) {
    // Decomposed, an accented letter is its base letter and a mark, which
    // is dropped with the punctuation.
    const QString decomposed = heading.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar ch : decomposed)
        if (ch.isLetterOrNumber()) out += ch.toLower();
    // ß has no decomposition and survives as a letter, so it is spelled out here: "Straße" becomes
    // "strasse".
    out.replace(QChar(0x00DF), QLatin1String("ss"));  // ß
    return out;
}

// An exact alias is tried before the contact patterns: "Parent" is found in kAliases, while
// "Parent Phone" falls through to contactRole and gives ContactPhone.
std::optional<ColumnRole> roleOfHeading(const QString& heading) {
    // No heading is anywhere near this long; a huge field is not looked at.
    if (heading.size() > 256) return std::nullopt;
    const QString key = normalisedHeading(heading);
    // A heading of only punctuation or marks, such as "#" or "—", normalises to nothing and has no
    // role.
    if (key.isEmpty()) return std::nullopt;
    for (const Alias& alias : kAliases)
        if (key == QLatin1String(alias.heading)) return alias.role;
    return contactRole(key);
}

// A choice is looked up by the heading's normalised form, so "Prénom" and "prenom" share one. When
// a choice is found it is returned without consulting the tables; otherwise the tables decide.
std::optional<ColumnRole> roleOfHeading(const QString& heading, const ColumnChoices& choices) {
    if (!choices.empty())
        if (const auto it = choices.find(normalisedHeading(heading)); it != choices.end())
            return it->second;
    return roleOfHeading(heading);
}

// Folds roles into five field numbers: 0 for the three name roles, 1 for the birth date, 2 for
// both phones, 3 for both e-mails, and 4 for the contact's whole, first and last name. A contact's
// column therefore lands in the same field as the player's own.
int fieldOfRole(ColumnRole role) {
    switch (role) {
        case ColumnRole::Name:
        case ColumnRole::FirstName:
        case ColumnRole::LastName:
            return 0;
        case ColumnRole::Birthdate:
            return 1;
        case ColumnRole::Phone:
        case ColumnRole::ContactPhone:
            return 2;
        case ColumnRole::Email:
        case ColumnRole::ContactEmail:
            return 3;
        case ColumnRole::Parent:
        case ColumnRole::ContactFirstName:
        case ColumnRole::ContactLastName:
            return 4;
    }
    // Reached only by a role that no case lists, which goes to field 0.
    return 0;
}

}  // namespace kelvaron::roster
