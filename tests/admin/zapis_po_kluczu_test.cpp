/*
 * Deletes rows while the records read from them are still held in memory, then saves those records
 * again and expects a refusal. A table of cases pairs each deletion with the save that must then
 * fail and the Polish message it must give. The cases share one company and one address.
 */
#include "workplace_fixture.h"

#include <functional>

namespace {

using ZapisPoKluczu = WorkplaceTest;

} // namespace

// A record deleted at another workstation while its form was open: the save
// by its key writes nothing, and says so instead of reporting success.
TEST_F(ZapisPoKluczu, ASaveWhoseRowIsGoneSaysSo)
{
    const long alfa = company("Alfa");
    sql("insert into ADRESY_FIRMY (ID_FIRMY, TYP_ADRESU, DATA_OD, ULICA) values (?, 'S', 1, 'Długa')", {qlonglong(alfa)});
    const long adres = long(value("select max(ID_ADRESY_FIRMY) from ADRESY_FIRMY").toLongLong());
    coredata::FirmaRecord firma;
    ASSERT_TRUE(admin::czytajFirme(alfa, firma));
    coredata::AdresyFirmyRecord adresFirmy;
    ASSERT_TRUE(admin::czytajAdres(adres, adresFirmy));

    struct Case {
        const char *what;
        const char *deletion;
        long id;
        std::function<bool(QString &)> save;
        const char *message;
    };
    // The cases run in this order on shared rows and each leaves its own row deleted, so the
    // address goes first, while its company is still there.
    const Case cases[] = {
        {"an address", "delete from ADRESY_FIRMY where ID_ADRESY_FIRMY = ?", adres,
         [&](QString &error) {
             adresFirmy.ULICA = QStringLiteral("Krótka");
             return admin::zapiszAdres(adresFirmy, false, error);
         },
         "Adresu nie ma już w bazie danych"},
        {"a company", "delete from FIRMA where id_firmy = ?", alfa,
         [&](QString &error) {
             firma.NAZWA_PELNA = QStringLiteral("Alfa po zmianie");
             return admin::zapiszFirme(firma, false, error);
         },
         "Firmy nie ma już w bazie danych"},
    };
    for (const Case &c : cases) {
        QString error;
        // This save shows that the record is fit to be saved, so the refusal below can only come
        // from the missing row.
        EXPECT_TRUE(c.save(error)) << c.what << " saves while its row is there: " << error.toStdString();
        sql(QString::fromLatin1(c.deletion), {qlonglong(c.id)});
        // Cleared so that the text checked below comes from the second save.
        error.clear();
        EXPECT_FALSE(c.save(error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.what << ": " << error.toStdString();
    }
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(alfa)}), 0);
    EXPECT_EQ(count("ADRESY_FIRMY"), 0);
}
