/*
 * Writes one style's numbering to the ticket labels and turns a failure on the way into an error
 * box.
 */
#include "panel/SeirikenNumSet.h"
#include "base/AppError.h"
#include "reslib/Prompts.h"

void SeirikenNumSet(SeirikenLabelSink &labels, qint16 style, qint16 zeroPad, Prompts &prompts,
                    QWidget *owner) {
    int number = 0;
    QString description;
    try {
        const SeirikenNumbering n = seirikenNumbering(style, zeroPad);
        labels.setSeirikenFont(1, n.label1Font);
        for (int k = 1; k <= SeirikenNumbering::LabelCount; ++k) {
            const auto &text = n.texts[static_cast<size_t>(k - 1)];
            // A label without a text for this style keeps what it showed before.
            if (text)
                labels.setSeirikenText(k, *text);
        }
        return;
    } catch (...) {
        const AppError e = AppError::current();
        number = e.number();
        description = e.description();
    }
    // Reached only after a failure, once the handler has ended, so no exception is active while
    // the box is open.
    prompts.inform(owner, QStringLiteral("エラー！"), seirikenErrorText(number, description),
                   Prompts::Icon::Critical);
}
