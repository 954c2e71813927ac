/*
 * Gives a test one company with two adjoining calendar years and an administrator's session. The
 * base set-up runs first, and the kept row ids let tests query or damage one exact year.
 */
#pragma once

#include "admin/workplace_fixture.h"

/** Alfa with the years 2015 and 2016, ADAM logged in as an administrator. */
class LataFixture : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        r2015 = year(alfa, "2015", QDate(2015, 1, 1), QDate(2015, 12, 31));
        r2016 = year(alfa, "2016", QDate(2016, 1, 1), QDate(2016, 12, 31));
        DANE_ID_FIRMY = alfa;
        DANE_ADMINISTRATOR = 1;
    }
    long logRows(const QString &like) { return count("UZYTKOWNIK_FK_LOG", "szczegoly_operacji like ?", {like}); }

    long alfa = 0, r2015 = 0, r2016 = 0;
};
