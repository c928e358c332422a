/* The fixture's main: sums weighted samples through calc.c. */

float accumulate(float sample);

const float weights[4] = {0.5f, 1.5f, 2.5f, 3.5f};

int main(void)
{
    float last = 0.0f;
    for (int i = 0; i < 4; ++i)
        last = accumulate(weights[i] * CALC_SCALE);
    return last > 0.0f ? 0 : 1;
}
