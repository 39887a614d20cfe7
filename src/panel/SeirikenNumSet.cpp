#include "panel/SeirikenNumSet.h"
#include "base/AppError.h"
#include "reslib/Prompts.h"

#include <new>

void SeirikenNumSet(SeirikenLabelSink &labels, qint16 style, qint16 zeroPad, Prompts &prompts,
                    QWidget *owner) {
    int number = 0;
    QString description;
    try {
        const SeirikenNumbering n = seirikenNumbering(style, zeroPad);
        labels.setSeirikenFont(1, n.label1Font);
        for (int k = 1; k <= SeirikenNumbering::LabelCount; ++k) {
            const auto &text = n.texts[static_cast<size_t>(k - 1)];
            if (text)
                labels.setSeirikenText(k, *text);
        }
        return;
    } catch (const AppError &e) {
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc &) {
        number = ErrNo::OutOfMemory;
        description = AppError::describe(number);
    } catch (const std::exception &) {
        number = ErrNo::InternalError;
        description = AppError::describe(number);
    }
    prompts.inform(owner, QStringLiteral("エラー！"), seirikenErrorText(number, description),
                   Prompts::Icon::Critical);
}
