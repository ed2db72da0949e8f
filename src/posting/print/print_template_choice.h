#pragma once

#include <QString>
#include <QStringList>

namespace kav {

class Session;
struct PostingKind;

// The choice of template variant before a document is printed, for the kind
// whose header key is `kind` ("spxs" sales bill, "cgjh" purchase receipt) and
// that offers variants. The choice is written into the loaded settings
// (ReportFiles) at once and holds until the settings are loaded again. A kind
// that offers none has no captions and no file.
class PrintTemplateChoice {
public:
    PrintTemplateChoice(Session& session, const QString& kind);

    // Captions of the offered variants, in order.
    QStringList captions() const;
    // The variant the next printout uses (an empty choice becomes the first).
    int current();
    void choose(int index);
    // The template file of the kind as it stands.
    QString file() const;

private:
    QString& slot();
    const QString& slot() const;
    QStringList files() const;

    Session& s_;
    const PostingKind* kind_ = nullptr;
    QString none_;
};

} // namespace kav
