#pragma once

// What the record forms opened from a list window share: the request they
// were opened for, the title and header band that name it, F10 that saves,
// and the delete that needs no window at all.

#include "runtime/stdwindow.h"

#include <QString>

#include <functional>

namespace admin {

/** A record form over the buffer its list window filled. The request
 *  (insert or change) is taken from GlobalRequest as the window opens,
 *  before the frame clears it for the next window. */
class Formularz : public rt::StandardWindow {
public:
    Formularz(const QString &procedure, rt::WindowDecl decl);

    rt::Level Init() override;
    /** ?OK saves; the rest goes to the frame. */
    rt::Level TakeAccepted() override;
    /** The history key refills a history field. */
    rt::Level TakeFieldEvent() override;

protected:
    /** The title and the header band (?ACTIONMESSAGE): `dodaj` for an
     *  insert, `popraw` for any other request. */
    void pokazAkcje(const QString &dodaj, const QString &popraw);
    /** Checks and writes the record; closes the form once it is saved. */
    virtual void Zapisz() = 0;
    /** The history fields: the history key refills each with the value it
     *  had in the last record saved through this form. */
    void polaHistorii(const QStringList &ids);
    /** The record is saved: the history fields remember their values and
     *  the form closes completed. */
    void zapisano();

    int m_request = 0;
    QStringList m_historia;
};

/** The buttons every record form ends with: the save (F10) and the cancel
 *  (Esc), each under its grey key hint. */
void dodajPrzyciskiFormularza(std::vector<rt::ControlDecl> &k, const QString &zapisz, const QString &anuluj);

/** What a form does with the list window's request: a delete is done at
 *  once by `usun` (its failure shown), any other request runs the form.
 *  The answer in GlobalResponse. */
void obsluzZadanie(const std::function<bool(QString &error)> &usun, const std::function<int()> &formularz);

/** Runs `zapis` inside one transaction: all of it or nothing. False with
 *  the reason in `error`; the database's own refusals at the start or the
 *  commit come in the user's words (see bladZapisu). The transaction is
 *  over before this returns, so a message about the failure holds no lock. */
bool zapiszRazem(const std::function<bool(QString &error)> &zapis, QString &error);

} // namespace admin
