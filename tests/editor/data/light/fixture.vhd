-- A counter with a terminal-count flag.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity counter is
  generic (WIDTH : natural := 8);  -- bits of the count
  port (
    clk   : in  std_logic;
    reset : in  std_logic;
    tc    : out std_logic
  );
end entity counter;

architecture rtl of counter is
  signal count : unsigned(WIDTH - 1 downto 0) := (others => '0');
  constant MAX : unsigned(WIDTH - 1 downto 0) := x"FF";
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if reset = '1' then
        count <= (others => '0');
      else
        count <= count + 1;
      end if;
    end if;
  end process;

  tc <= '1' when count = MAX else '0';
  assert WIDTH > 0 report "WIDTH must be positive" severity failure;
end architecture rtl;
