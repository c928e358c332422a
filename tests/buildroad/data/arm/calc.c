/* Single-precision arithmetic on an initialised and a zeroed global. */

float gain = 1.25f;
float total;

float accumulate(float sample)
{
    total = total * 0.5f + sample * gain;
    return total;
}
