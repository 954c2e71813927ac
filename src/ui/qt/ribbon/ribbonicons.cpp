#include "ribbonwidget.h"

#include <QIcon>

// The program's pictures are not ours to copy; the ribbon shows icons of the
// desktop's freedesktop theme chosen by what a picture's name says it is.

namespace ui {
namespace {

struct Rule {
    const char *word;       // a part of the picture's name
    const char *themeIcon;
};

// First match wins, so the more particular words come first.
constexpr Rule kRules[] = {
    {"anal_exit", "application-exit"},
    {"przeloguj", "avatar-default"},
    {"uprawnienia", "dialog-password"},
    {"user_uprawnienia", "system-users"},
    {"aktywnosc", "document-open-recent"},
    {"task_panel", "user-desktop"},
    {"pomoc_szukaj", "system-search"},
    {"pomoc", "help-contents"},
    {"idz_do_www", "web-browser"},
    {"prgdlabiur", "web-browser"},
    {"velmo", "network-server"},
    {"e-mail", "mail-message-new"},
    {"korespondencja", "mail-send-receive"},
    {"sms", "phone"},
    {"import", "document-open"},
    {"eksport", "document-save-as"},
    {"kesa", "network-workgroup"},
    {"kvpallo", "network-workgroup"},
    {"kaskada", "view-restore"},
    {"wszystkie_widoczne", "window-new"},
    {"wyrownane", "edit-select-all"},
    {"marginesy", "view-fullscreen"},
    {"okno_domyslne", "view-restore"},
    {"kontrola_naprawa", "tools-check-spelling"},
    {"kojarzenie", "insert-link"},
    {"zamknij", "changes-prevent"},
    {"zatwierdz", "emblem-default"},
    {"lata_obrotowe", "x-office-calendar"},
    {"bo", "x-office-calendar"},
    {"kasa", "accessories-calculator"},
    {"kurs", "accessories-calculator"},
    {"walut", "accessories-calculator"},
    {"odsetek", "accessories-calculator"},
    {"progi", "accessories-calculator"},
    {"marza", "accessories-calculator"},
    {"kontrahen", "x-office-address-book"},
    {"pracownicy", "system-users"},
    {"firmy", "network-workgroup"},
    {"konf", "preferences-system"},
    {"rachbank", "folder-remote"},
    {"przelew", "mail-send"},
    {"rozliczanie", "x-office-spreadsheet-template"},
    {"rozrachunki", "folder-documents"},
    {"raport", "x-office-spreadsheet"},
    {"zestawienia", "x-office-spreadsheet"},
    {"analiza", "x-office-spreadsheet"},
    {"crystal", "x-office-presentation"},
    {"ksieg", "x-office-spreadsheet"},
    {"plan", "x-office-spreadsheet"},
    {"klasyfikacja", "view-sort-ascending"},
    {"mpk", "x-office-drawing"},
    {"grupy", "folder"},
    {"wskazniki", "x-office-presentation"},
    {"vat", "x-office-document"},
    {"pit", "x-office-document"},
    {"dekret", "text-x-script"},
    {"schematy", "document-edit"},
    {"automat", "system-run"},
    {"online", "system-run"},
    {"slownik", "accessories-dictionary"},
    {"typy", "text-x-generic-template"},
    {"stawki", "x-office-document-template"},
    {"numeracja", "x-office-document-template"},
    {"opis", "text-x-generic"},
    {"kartka", "text-x-generic"},
    {"panstwa", "web-browser"},
    {"us", "mail-mark-important"},
    {"srodki", "package-x-generic"},
    {"magazyn", "package-x-generic"},
    {"artykul", "package-x-generic"},
    {"wycena", "accessories-calculator"},
    {"korekta", "document-revert"},
    {"dok", "x-office-document"},
    {"finans", "x-office-document"},
    {"zordi", "start-here"},
};

// The theme that comes with the program's dependencies stands in where the
// desktop names none (and where there is no desktop, as under the offscreen
// platform).
void useInstalledTheme()
{
    static const bool once = [] {
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(QStringLiteral("/usr/share/icons")))
            QIcon::setThemeSearchPaths(paths << QStringLiteral("/usr/share/icons"));
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        else
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)once;
}

} // namespace

QIcon ribbonIcon(const QString &picture)
{
    if (picture.isEmpty())
        return {};
    useInstalledTheme();
    const QString name = picture.toLower().remove(QLatin1Char('~')).section(QLatin1Char('.'), 0, 0);
    for (const Rule &r : kRules) {
        if (!name.contains(QLatin1String(r.word)))
            continue;
        for (const QString &candidate : {QString::fromLatin1(r.themeIcon), QString::fromLatin1(r.themeIcon) + QStringLiteral("-symbolic")}) {
            const QIcon icon = QIcon::fromTheme(candidate);
            if (!icon.isNull())
                return icon;
        }
        return {};
    }
    return {};
}

} // namespace ui
