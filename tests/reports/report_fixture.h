#pragma once

// A working context with a company and a fiscal year for the reports, a
// temporary folder of its own, and the reports' pages as the headless view
// kept them. Golden pages live under tests/fixtures/reports; a run with
// ZORDI_UPDATE_GOLDEN=1 writes them anew.

#include "admin/workplace_fixture.h"
#include "support/golden.h"

#include <libs/printlib1/printlib1.h>

#include "runtime/windowmanager.h"

#include <QFile>

#include <functional>

/** `n` rows of the zero-balance report: a debit account on every row, a
 *  credit account on every third. */
inline std::vector<admin::RaportKzsRow> kzsRows(int n)
{
    std::vector<admin::RaportKzsRow> out;
    for (int i = 1; i <= n; ++i) {
        admin::RaportKzsRow r;
        r.TEKST1 = QStringLiteral("201-1-%1").arg(i, 3, 10, QLatin1Char('0'));
        r.TEKST2 = QStringLiteral("%1.%2").arg(i * 1234).arg(i % 100, 2, 10, QLatin1Char('0'));
        if (i % 3 == 0) {
            r.TEKST3 = QStringLiteral("202-2-%1").arg(i, 3, 10, QLatin1Char('0'));
            r.TEKST4 = QStringLiteral("-%1.50").arg(i * 7);
        }
        out.push_back(r);
    }
    return out;
}

/** Rows of the zero-balance report on a page. */
inline int kzsRowsOn(const rt::ReportDocument &doc, int page)
{
    int n = 0;
    for (const QString &l : doc.lines(page))
        if (l.startsWith(QLatin1String("201-1-")))
            ++n;
    return n;
}

class ReportTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        DANE_ID_FIRMY = company("Alfa");
        DANE_NAZWA_FIRMY = QStringLiteral("Alfa Spółka z o.o.");
        DANE_ADRES1_FIRMY = QStringLiteral("ul. Żółkiewskiego 12");
        DANE_ADRES2_FIRMY = QStringLiteral("00-950 Warszawa");
        DANE_NIP_FIRMY = QStringLiteral("525-000-11-22");
        DANE_LATA_OBROT_NAZWA = QStringLiteral("2026");
        DANE_DATA_BIEZACA = coredata::toDayNumber(QDate(2026, 12, 19));
        DANE_DATA_WYDRUKU = coredata::toDayNumber(QDate(2026, 12, 18));
        DANE_NAGLOWEK_STRONY = QStringLiteral("Belvo Software,  Program finansowo-księgowy KV-Zordi, wersja 8.10.6");
        DANE_DRUKARKA_EKRAN = 1;
        DANE_WYLACZ_SZAROSC = 0;
        GGG::EMAILPDFSAVEAS = 0;
        GGG::PROGRAMPATH = home.path();
        QDir().mkpath(home.filePath("temp"));
        GLO::CUTEMP = home.filePath("temp");
        rt::WindowManager::setTimersStepped(false);
    }
    void TearDown() override
    {
        rt::WindowManager::setTimersStepped(false);
        WorkplaceTest::TearDown();
    }

    /** Runs `report` on a thread of its own, as a window's thread runs it. */
    int startReport(std::function<void()> report)
    {
        return rt::start([report](const QString &, const QString &, const QString &) { report(); }, 25000);
    }

    /** The stored expected text, or the text written anew when asked for. */
    void expectGolden(const QString &name, const QString &actual)
    {
        testsupport::expectGolden(QStringLiteral(ZORDI_FIXTURES "/reports/") + name, actual);
    }

    /** Page numbers of the pages whose lines hold `line`. */
    static std::vector<int> pagesWith(const rt::ReportDocument &doc, const QString &line)
    {
        std::vector<int> out;
        for (int p = 1; p <= int(doc.pages.size()); ++p)
            if (doc.lines(p).contains(line))
                out.push_back(p);
        return out;
    }
};
