// The thirteen game-facing module interfaces, for code that uses the facade's accessors.
#pragma once

#include "../Interfaces/Ads/IAds.h"
#include "../Interfaces/Analytics/IAnalytics.h"
#include "../Interfaces/Audio/IAudio.h"
#include "../Interfaces/Device/IDevice.h"
#include "../Interfaces/Flags/IFlags.h"
#include "../Interfaces/Language/ILanguage.h"
#include "../Interfaces/Payments/IPayments.h"
#include "../Interfaces/Platform/IPlatform.h"
#include "../Interfaces/Player/IPlayer.h"
#include "../Interfaces/Prefs/IPrefs.h"
#include "../Interfaces/Remote/IRemote.h"
#include "../Interfaces/Socials/ISocials.h"
#include "../Interfaces/Time/ITime.h"
