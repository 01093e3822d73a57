#pragma once

#include <QString>

#include <functional>

namespace corvane {

// What the reference views reach outside their subsystem, handed in when a
// view is made: the main web view, the clipboard copy with its confirmation,
// and whether the patient record screen is open (the code views copy codes
// instead of showing their pages then). An empty service does nothing.
struct ReferenceServices {
    std::function<void(const QString &address)> showInBrowser;
    std::function<bool(const QString &text)> copyToClipboard;
    std::function<bool()> patientScreenOpen;

    // An empty address never reaches the web view.
    void Navigate(const QString &address) const
    {
        if (showInBrowser && !address.isEmpty())
            showInBrowser(address);
    }
    bool Copy(const QString &text) const { return copyToClipboard && copyToClipboard(text); }
    bool PatientScreenOpen() const { return patientScreenOpen && patientScreenOpen(); }
};

// The addresses of the outside reference services the views open; each is a
// setting of section "WebAddresses" with a built-in default.
// "MedScape": the psychiatric drugs index of the Medscape reference.
QString MedScapeAddress();
// "ICD-10 Codes": an ICD-10 code index (the same setting as the patient
// record screen's button).
QString Icd10IndexAddress();

} // namespace corvane
