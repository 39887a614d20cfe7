#include "preview/TicketRenderer.h"

#include <QFontMetrics>
#include <QPainter>

#include <zint.h>

#include <memory>

namespace {

int zintSymbology(BarcodeSymbology s) {
    switch (s) {
    case BarcodeSymbology::Nw7:
        return BARCODE_CODABAR;
    case BarcodeSymbology::Itf:
        return BARCODE_C25INTER;
    case BarcodeSymbology::Code39:
        return BARCODE_CODE39;
    case BarcodeSymbology::Code128:
        return BARCODE_CODE128;
    case BarcodeSymbology::Qr:
        return BARCODE_QRCODE;
    }
    return BARCODE_CODABAR;
}

bool drawnFor(const TicketElement &e, qint16 company) {
    return e.companies.isEmpty() || e.companies.contains(company);
}

void drawText(QPainter &p, const TicketElement &e, const QString &text) {
    QFont font(e.font);
    font.setPixelSize(e.pixelSize);
    font.setBold(e.bold);
    if (e.fit && e.rect.width() > 0) {
        // Long stop names get a narrower face, as a ticket printer squeezes them.
        const int advance = QFontMetrics(font).horizontalAdvance(text);
        if (advance > e.rect.width())
            font.setStretch(qMax(1, 100 * e.rect.width() / advance));
    }
    p.setFont(font);
    p.setPen(e.colour);
    p.drawText(e.rect, static_cast<int>(e.align) | Qt::TextSingleLine, text);
}

void drawBarcode(QPainter &p, const TicketElement &e, const QString &data) {
    const QList<QRectF> bars =
        TicketRenderer::barcodeBars(e.symbology, data, e.module, e.barHeight);
    for (const QRectF &bar : bars)
        p.fillRect(bar.translated(e.rect.topLeft()), e.colour);
}

} // namespace

namespace TicketRenderer {

QList<QRectF> barcodeBars(BarcodeSymbology symbology, const QString &data, int module, int height) {
    QList<QRectF> bars;
    if (data.isEmpty() || module < 1)
        return bars;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    if (!symbol)
        return bars;
    symbol->symbology = zintSymbology(symbology);
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    // Vector output measures in pixels of 2 * scale per module.
    symbol->scale = static_cast<float>(module) / 2.0f;
    symbol->height = static_cast<float>(height) / static_cast<float>(module);
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
        static_cast<int>(bytes.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector)
        return bars;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        bars << QRectF(r->x, r->y, r->width, r->height);
    return bars;
}

void draw(QPainter &p, const TicketPlugin &plugin, const TicketFields &fields) {
    p.save();
    for (const TicketElement &e : plugin.elements) {
        if (!drawnFor(e, fields.company))
            continue;
        switch (e.kind) {
        case TicketElement::Kind::Text:
            drawText(p, e, e.text.expand(fields, plugin.companies));
            break;
        case TicketElement::Kind::Line: {
            QPen pen(e.colour, e.lineWidth, e.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(e.p1, e.p2);
            break;
        }
        case TicketElement::Kind::Box:
            if (e.fill)
                p.fillRect(e.rect, *e.fill);
            if (e.lineWidth > 0) {
                // The outline lies inside the box, pixel for pixel.
                const QRect r = e.rect;
                const int w = qMin(e.lineWidth, qMin(r.width(), r.height()));
                p.fillRect(QRect(r.left(), r.top(), r.width(), w), e.colour);
                p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), e.colour);
                p.fillRect(QRect(r.left(), r.top(), w, r.height()), e.colour);
                p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), e.colour);
            }
            break;
        case TicketElement::Kind::Image:
            p.drawImage(e.rect, e.image);
            break;
        case TicketElement::Kind::Barcode:
            drawBarcode(p, e, e.text.expand(fields, plugin.companies));
            break;
        }
    }
    p.restore();
}

} // namespace TicketRenderer
