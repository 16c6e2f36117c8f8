#pragma once

// Every gauge kind of the meter page.
#include "gauges/BarGauges.h"
#include "gauges/DialGauges.h"
#include "gauges/DigitalGauge.h"
#include "gauges/FuelGauge.h"
#include "gauges/TemperatureGauge.h"
