// The sound player, a module of its own that the program loads at its first sound: QtMultimedia
// and the audio libraries it brings in are a good part of what the loader does at start-up, and
// most runs play no sound at all.
//
// A new sound cuts off the one still playing. Without an audio device nothing is heard and
// nothing is reported.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

extern "C" Q_DECL_EXPORT void MorvaPlaySoundFile(const QString& fileName)
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    static QPointer<QSoundEffect> effect;
    if (!effect)
        effect = new QSoundEffect(qApp);
    effect->stop();
    const QUrl source = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    if (effect->source() != source)
        effect->setSource(source);
    effect->play();
}
