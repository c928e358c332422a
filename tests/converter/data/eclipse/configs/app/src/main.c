/* The smallest complete program: it does nothing and returns success. */
int main(void)
{
    return 0;
}
