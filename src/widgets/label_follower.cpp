#include "widgets/label_follower.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace kav {

namespace {

const char* const kFollows = "kavCaptionFollows";

// Watches the buddy's explicit hide and show (sent whether or not the window
// is on screen yet) and mirrors them on the label. A label hidden by its
// window for a reason of its own stays hidden.
class CaptionFollower : public QObject {
public:
    CaptionFollower(QLabel* label, QWidget* field)
        : QObject(label)
        , label_(label)
        , field_(field)
    {
        field->installEventFilter(this);
        if (field->isHidden() && !label->isHidden()) {
            label->hide();
            hiddenByField_ = true;
        }
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != field_ || !label_)
            return false;
        if (e->type() == QEvent::HideToParent && !label_->isHidden()) {
            label_->hide();
            hiddenByField_ = true;
        } else if (e->type() == QEvent::ShowToParent && hiddenByField_) {
            label_->show();
            hiddenByField_ = false;
        }
        return false;
    }

private:
    QPointer<QLabel> label_;
    QPointer<QWidget> field_;
    bool hiddenByField_ = false;
};

} // namespace

void captionsFollowFields(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        if (!field || label->property(kFollows).toBool())
            continue;
        label->setProperty(kFollows, true);
        new CaptionFollower(label, field);
    }
}

} // namespace kav
