// The sound player, a plugin (SoundPlayer.h) that the program loads at its first sound:
// QtMultimedia and the audio libraries it brings in are a good part of what the loader does at
// start-up, and most runs play no sound at all.
//
// A new sound cuts off the one still playing. Without an audio device nothing is heard and
// nothing is reported.
#include "shell/core/services/SoundPlayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

class SoundEffectPlayer : public QObject, public morva::SoundPlayer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MorvaSoundPlayer_iid)
    Q_INTERFACES(morva::SoundPlayer)

public:
    void PlayFile(const QString& path) override
    {
        if (QMediaDevices::defaultAudioOutput().isNull())
            return;
        if (!effect_)
            effect_ = new QSoundEffect(qApp);
        effect_->stop();
        const QUrl source = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        if (effect_->source() != source)
            effect_->setSource(source);
        effect_->play();
    }

private:
    QPointer<QSoundEffect> effect_;
};

} // namespace

#include "SoundEffectPlayer.moc"
